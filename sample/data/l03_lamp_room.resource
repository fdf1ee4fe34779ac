<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<!-- The lamp room at the top of the lighthouse: the keeper's spare parts and tools lie scattered over the
	     workbench, the shelves and the floor, and are gathered twice: the parts by count, then the tools by kind.
	     Then the fuse box on the wall, the lens frame on its bracket and the great lamp itself are set to work. -->
	<resource name="l03_lamp_room" type="scene_resource">
		<geometry name="background" model="lr_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="fuse_box" model="lr_fuse_box" tooltip="true" local="1 0 0 0 1 0 0 0 1 430 468 50"/>
		<geometry name="lens_frame" model="lr_lens_frame" tooltip="true" local="1 0 0 0 1 0 0 0 1 852 440 50"/>
		<geometry name="lamp" model="lr_lamp" tooltip="true" local="1 0 0 0 1 0 0 0 1 594 402 50">
			<geometry name="lit" model="lr_lamp_lit" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="wick_1" model="lr_wick" ispy="true" local="1 0 0 0 1 0 0 0 1 120 300 0"/>
		<geometry name="wick_2" model="lr_wick" ispy="true" local="1 0 0 0 1 0 0 0 1 905 330 0"/>
		<geometry name="wick_3" model="lr_wick" ispy="true" local="1 0 0 0 1 0 0 0 1 470 150 0"/>
		<geometry name="fuse_1" model="lr_fuse" ispy="true" local="1 0 0 0 1 0 0 0 1 330 250 0"/>
		<geometry name="fuse_2" model="lr_fuse" ispy="true" local="1 0 0 0 1 0 0 0 1 760 170 0"/>
		<geometry name="lens_1" model="lr_lens" ispy="true" local="1 0 0 0 1 0 0 0 1 560 420 0"/>
		<geometry name="lens_2" model="lr_lens" ispy="true" local="1 0 0 0 1 0 0 0 1 150 470 0"/>
		<geometry name="brush_1" model="lr_brush" ispy="true" local="1 0 0 0 1 0 0 0 1 250 160 0"/>
		<geometry name="cloth_1" model="lr_cloth" ispy="true" local="1 0 0 0 1 0 0 0 1 640 300 0"/>
		<geometry name="cloth_2" model="lr_cloth" ispy="true" local="1 0 0 0 1 0 0 0 1 60 200 0"/>
		<geometry name="screw_1" model="lr_screw" ispy="true" local="1 0 0 0 1 0 0 0 1 880 190 0"/>
		<geometry name="screw_2" model="lr_screw" ispy="true" local="1 0 0 0 1 0 0 0 1 420 330 0"/>
		<geometry name="screw_3" model="lr_screw" ispy="true" local="1 0 0 0 1 0 0 0 1 700 460 0"/>
		<geometry name="match_1" model="lr_match" ispy="true" local="1 0 0 0 1 0 0 0 1 960 420 0"/>
		<geometry name="oil_can_1" model="lr_oil_can" ispy="true" local="1 0 0 0 1 0 0 0 1 540 210 0"/>
		<geometry name="to_stairs" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 24 600 10"/>
	</resource>
	<!-- The parts list: for each kind its picture, how many are left, how many there are, and how many lie here. -->
	<resource name="l03_lamp_parts" type="scene_resource">
		<geometry name="back" model="ispy_page"/>
		<object name="wick" local="1 0 0 0 1 0 0 0 1 20 0 -1">
			<geometry name="icon" model="lr_wick_icon" local="1 0 0 0 1 0 0 0 1 0 40 0"/>
			<text name="left" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 52 -1"/>
			<text name="total" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 18 -1"/>
			<text name="total_location" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 -8 -1"/>
		</object>
		<object name="fuse" local="1 0 0 0 1 0 0 0 1 160 0 -1">
			<geometry name="icon" model="lr_fuse_icon" local="1 0 0 0 1 0 0 0 1 0 40 0"/>
			<text name="left" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 52 -1"/>
			<text name="total" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 18 -1"/>
			<text name="total_location" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 -8 -1"/>
		</object>
		<object name="lens" local="1 0 0 0 1 0 0 0 1 300 0 -1">
			<geometry name="icon" model="lr_lens_icon" local="1 0 0 0 1 0 0 0 1 0 40 0"/>
			<text name="left" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 52 -1"/>
			<text name="total" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 18 -1"/>
			<text name="total_location" color="1 0.27 0.16 0.06" model="gp_tab" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 44 -8 -1"/>
		</object>
	</resource>
	<!-- The tools list: a picture for each kind of tool, shown four at a time on the find page's slots. -->
	<resource name="l03_lamp_tools" type="scene_resource">
		<geometry name="brush" model="lr_brush_icon"/>
		<geometry name="cloth" model="lr_cloth_icon"/>
		<geometry name="screw" model="lr_screw_icon"/>
		<geometry name="match" model="lr_match_icon"/>
		<geometry name="oil_can" model="lr_oil_can_icon"/>
	</resource>
</resources>
