<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l90_arcade" type="scene_resource">
		<geometry name="background" model="l90_arcade_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="cabinet_1" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 50 440 10">
			<geometry name="lit_1" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_2" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 134 440 10">
			<geometry name="lit_2" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_3" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 218 440 10">
			<geometry name="lit_3" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_4" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 302 440 10">
			<geometry name="lit_4" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_5" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 386 440 10">
			<geometry name="lit_5" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_6" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 470 440 10">
			<geometry name="lit_6" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_7" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 554 440 10">
			<geometry name="lit_7" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_8" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 638 440 10">
			<geometry name="lit_8" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_9" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 722 440 10">
			<geometry name="lit_9" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_10" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 806 440 10">
			<geometry name="lit_10" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_11" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 890 440 10">
			<geometry name="lit_11" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_12" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 50 240 10">
			<geometry name="lit_12" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_13" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 134 240 10">
			<geometry name="lit_13" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_14" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 218 240 10">
			<geometry name="lit_14" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_15" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 302 240 10">
			<geometry name="lit_15" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_16" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 386 240 10">
			<geometry name="lit_16" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_17" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 470 240 10">
			<geometry name="lit_17" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_18" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 554 240 10">
			<geometry name="lit_18" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_19" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 638 240 10">
			<geometry name="lit_19" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_20" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 722 240 10">
			<geometry name="lit_20" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_21" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 806 240 10">
			<geometry name="lit_21" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="cabinet_22" model="mg_cabinet" tooltip="true" local="1 0 0 0 1 0 0 0 1 890 240 10">
			<geometry name="lit_22" model="mg_cabinet_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="to_quay" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 40 40 10"/>
	</resource>
</resources>
