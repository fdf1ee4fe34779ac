<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="testscene" type="scene_resource">
		<object name="menu" color="0.5 1 0 0" sort="2">
			<button name="play" text="menu_play" local="1 0 0 0 1 0 0 0 1 10 20 0.5" motion="Walk" model="Walk">
				<animation name="idle"/>
				<animation name="run" speed="2.5"/>
				<add_motion name="appear" first="0" last="1" length="0.5" loop="true" target="all"/>
			</button>
			<rock name="stone" visible="0" enable="false"/>
			<geometry name="fx" shader_req="must_be"/>
			<geometry name="plain" shader_req="must_not_be"/>
			<object name="play"/>
		</object>
		<camera name="view"/>
	</resource>
</resources>
