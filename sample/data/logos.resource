<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="vexmoor_logo" type="scene_resource">
		<geometry name="picture" model="vexmoor_logo" motion="fade" local="1 0 0 0 1 0 0 0 1 256 256 0">
			<add_motion name="appear" first="0" last="1" length="0.8"/>
			<add_motion name="working" first="1" last="2" length="2"/>
			<add_motion name="disappear" first="2" last="3" length="0.8"/>
		</geometry>
	</resource>
	<resource name="pellwicks_logo" type="scene_resource">
		<geometry name="picture" model="pellwicks_logo" motion="fade" local="1 0 0 0 1 0 0 0 1 256 256 0">
			<add_motion name="appear" first="0" last="1" length="0.8"/>
			<add_motion name="working" first="1" last="2" length="2"/>
			<add_motion name="disappear" first="2" last="3" length="0.8"/>
		</geometry>
	</resource>
	<resource name="game_loading" type="scene_resource">
		<geometry name="back" model="loading_back" motion="fade" local="1 0 0 0 1 0 0 0 1 0 0 1">
			<add_motion name="appear" first="0" last="1" length="0.5"/>
			<add_motion name="disappear" first="2" last="3" length="0.5"/>
			<geometry name="bar" model="loading_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 220 162 -1">
				<add_motion name="loading" first="0" last="1" length="3"/>
			</geometry>
		</geometry>
	</resource>
</resources>
